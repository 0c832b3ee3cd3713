# switch: exact matches compiled to jump tables, fall-through bodies,
# default, glob and regexp modes.
proc kind {x} {
    switch -exact -- $x {
        apple - pear { return fruit }
        carrot { return vegetable }
        1 { return one }
        default { return unknown }
    }
}
proc pattern {x} {
    switch -glob -- $x {
        a* { return starts-a }
        *z { return ends-z }
        default { return other }
    }
}
proc rx {x} {
    switch -regexp -matchvar m -- $x {
        {^(\d+)-(\d+)$} { return [expr {[lindex $m 1] + [lindex $m 2]}] }
        default { return none }
    }
}
set out {}
foreach w {apple pear carrot 1 stone} { lappend out [kind $w] }
puts [list $out [pattern abc] [pattern xyz] [pattern q] [rx 3-4] [rx x]]
switch -- [kind pear] { fruit { set r sweet } default { set r plain } }
set r
