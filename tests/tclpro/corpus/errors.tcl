# Errors: messages, error codes and the error information that scripts
# give explicitly, caught at several levels.
proc fail {how} {
    switch -- $how {
        plain { error "plain failure" }
        coded { return -code error -errorcode {APP FAILED 42} "coded failure" }
        info { error "with info" "explicit error information" }
        unknown { no_such_command_here }
    }
}
set out {}
foreach how {plain coded info unknown} {
    set code [catch {fail $how} msg opts]
    lappend out [list $code $msg [dict get $opts -errorcode] [lindex [split [dict get $opts -errorinfo] \n] 0]]
}
puts $out
fail coded
