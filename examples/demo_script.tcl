# demo_script.tcl -- run by ~tclfile with a layer name and a count: it
# fills a host array through vel_sendcommand and reads it back.
lassign $argv layer count
puts "demo_script.tcl was given $argc arguments: $argv"
vel_sendcommand "*dim,SPACING,ARRAY,$count"
for {set i 1} {$i <= $count} {incr i} {
    vel_sendcommand "SPACING($i) = $i*0.25"
}
puts "SPACING reads back as [lindex [vel_getvector SPACING] 0]"
puts "The host's LAYERS array: [lindex [vel_getvector LAYERS] 0]"
