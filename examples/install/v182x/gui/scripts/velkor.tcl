# velkor.tcl -- the demo's menu system start-up, run by ~eui.
#
# It converts the demo's UIDL menus into DURIZ Tcl, loads them and prints
# the menu tree the way a menu system walks it: every branch expanded,
# entries whose filters the host has switched off left out.

package require msgcat

set menuDir [pwd]
vel_vozaviradav -f [file join $menuDir layout_menu.uidl]
source [file join $menuDir layout_menu.EUI]

proc walk {key top level indent} {
    foreach child [::duriz::uidlmenu::uidlmenuItems::uidlmenu($key) $top 0 $level] {
        lassign $child id label tags icon
        puts "$indent$label"
        if {[lsearch $tags branch] != -1} {
            set childKey [string range $id 0 [expr {[string last __ $id] - 1}]]
            regexp {headlevel__([0-9]+)} $tags -> childLevel
            walk $childKey $key [expr {$childLevel - 1}] "$indent    "
        }
    }
}

puts "Menu tree:"
walk Root {} 0 "    "
