# expr: math functions, integer and floating arithmetic, big integers,
# comparisons and string operators.
proc geometry {a b} {
    return [list [expr {hypot($a, $b)}] [expr {sqrt($a * $a + $b * $b)}] \
                [expr {atan2($b, $a)}] [expr {pow($a, $b)}] [expr {fmod(17.5, $a)}]]
}
proc rounding {x} {
    return [list [expr {int($x)}] [expr {round($x)}] [expr {floor($x)}] [expr {ceil($x)}] \
                [expr {abs(-$x)}] [expr {double(7) / 2}] [expr {wide(1) << 40}]]
}
proc big {} { return [expr {2 ** 100 + 1}] }
proc cmp {a b} { return [list [expr {$a eq $b}] [expr {$a < $b}] [expr {$a in {x y z}}] [expr {max($a, 3)}]] }
set x [expr {sin(0.5) + cos(0.5) + exp(1) + log(10) + log10(1000)}]
puts [list [geometry 3 4] [rounding 2.5] [big] [cmp 2 5] [format %.6f $x] [expr {7 % 3}] [expr {-7 / 2}]]
expr {srand(7) > 0 ? [expr {isqrt(99)}] : 0}
