# velkor.tcl --
#
#	Start-up script of the menu system in the test installation: records
#	that it ran and, under Tk, gives the main window a one-entry menu bar.

set ::veltclMenuStarted 1
if {[info exists ::vel_guiMode]} {
    menu .menubar
    .menubar add command -label Exit -command exit
    . configure -menu .menubar
}
