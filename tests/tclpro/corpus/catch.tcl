# catch with results and options, nested catches, errors inside loops.
proc risky {x} { if {$x > 2} { error "too big: $x" "custom info" {RISKY BIG} } ; return ok$x }
proc collect {} {
    set out {}
    for {set i 0} {$i < 5} {incr i} {
        if {[catch {risky $i} msg opts]} {
            lappend out [list $msg [dict get $opts -code] [dict get $opts -errorcode]]
            if {$i == 4} break
            continue
        }
        lappend out $msg
    }
    return $out
}
proc layered {} {
    catch {
        catch { error inner } m1
        error "outer after $m1"
    } m2
    return $m2
}
set code [catch {risky 9} m]
puts [list [collect] [layered] $code $m $errorCode]
puts [catch {return -code break} r]/[catch {expr {1/0}} r2]/$r2
catch {unset nosuch} m3
set m3
