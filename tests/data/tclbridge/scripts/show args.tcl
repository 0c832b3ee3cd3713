# Records the arguments it was run with.
set ::scriptArgc $argc
set ::scriptArgv $argv
