# Namespaces: bodies evaluated at run time, qualified procedures,
# variables, export and import.
namespace eval ::shapes {
    variable count 0
    namespace export area
    proc area {w h} { variable count; incr count; return [expr {$w * $h}] }
}
proc ::shapes::perimeter {w h} { return [expr {2 * ($w + $h)}] }
namespace eval ::shapes::deep { proc where {} { return [namespace current] } }
namespace import ::shapes::area
puts [list [area 3 4] [shapes::perimeter 3 4] [shapes::deep::where] $::shapes::count]
puts [lsort [namespace children ::shapes]]
set ::shapes::count
