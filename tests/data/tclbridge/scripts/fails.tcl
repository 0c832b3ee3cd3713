# A script file that fails.
error "script went wrong"
