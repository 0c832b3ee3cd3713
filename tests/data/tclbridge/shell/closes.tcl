# A shell start-up script that reports its arguments and closes its own
# window.
puts "argv=<$argv> argc=$argc script=[file tail $argv0] interactive=$tcl_interactive"
after 100 {destroy .}
