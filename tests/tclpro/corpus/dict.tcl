# dict update, dict for and the other compiled dict commands.
proc tally {words} {
    set d {}
    foreach w $words { dict incr d $w }
    return $d
}
proc rename_keys {d} {
    dict update d a x b y {
        set x [string toupper $x]
        if {[info exists y]} { append y ! }
    }
    return $d
}
proc walk {d} {
    set out {}
    dict for {k v} $d { lappend out "$k:$v" }
    return $out
}
proc nested {} {
    set d {}
    dict set d a b c 1
    dict lappend d list x y
    dict append d s abc
    set e [dict exists $d a b c]
    dict unset d a b
    return [list $d $e [dict get $d s]]
}
puts [list [tally {a b a c a}] [rename_keys {a one b two c three}] [walk {x 1 y 2}] [nested]]
rename_keys {a q}
