# Procedures: defaults, variadic arguments, recursion, upvar and global.
set total 0
proc fact {n} { if {$n <= 1} { return 1 } ; return [expr {$n * [fact [expr {$n - 1}]]}] }
proc greet {name {greeting Hello} args} { return "$greeting, $name[join $args {}]" }
proc bump {varName {by 1}} { upvar 1 $varName v; incr v $by }
proc addTotal {x} { global total; set total [expr {$total + $x}] }
proc same1 {} { return same }
proc same2 {} { return same }
set n 3
bump n 4
addTotal 5; addTotal 6
puts [list [fact 10] [fact 20] [greet World] [greet World Hi ! !] $n $total [same1] [same2]]
puts [info args greet]
puts [info default greet greeting d]/$d
if {1} { proc insideIf {} { return inIf } }
catch { proc insideCatch {} { return inCatch } }
set nm dynamic
proc $nm {} { return dyn }
proc outer {} { proc inner {} { return innerResult } ; return [inner] }
set round 0
while {[incr round] <= 2} { proc again {} { return again } }
puts [list [insideIf] [insideCatch] [dynamic] [outer] [again]]
list [fact 5] $total
