# velkor.tcl -- a menu start-up script that fails.
error "menu start-up failed"
