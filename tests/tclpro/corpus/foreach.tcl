# foreach over one and several lists, with several variables, break and
# continue, inside procedures (compiled inline) and at the top level; lmap.
proc pairs {keys values} {
    set out {}
    foreach k $keys v $values { lappend out $k=$v }
    return $out
}
proc triples {l} {
    set out {}
    foreach {a b c} $l { lappend out [list $a $b $c] }
    return $out
}
proc skip {l} {
    set out {}
    foreach x $l {
        if {$x == 3} continue
        if {$x == 6} break
        foreach y {a b} z {1 2 3} { append out $x$y$z, }
    }
    return $out
}
proc doubled {l} { return [lmap x $l { if {$x == 2} continue; expr {$x * 2} }] }
set top {}
foreach i {1 2 3} j {x y} { lappend top $i$j }
puts [list [pairs {a b c} {1 2}] [triples {1 2 3 4 5 6 7}] [skip {1 2 3 4 5 6 7}] $top [doubled {1 2 3}]]
pairs {} {}
