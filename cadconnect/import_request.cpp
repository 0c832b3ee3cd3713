// import_request.cpp -- the static command fields and import request.

#include "import_request.h"

namespace vcn {

CommandFields &commandFields()
{
    static CommandFields fields;
    return fields;
}

ImportRequest &importRequest()
{
    static ImportRequest request;
    return request;
}

} // namespace vcn
