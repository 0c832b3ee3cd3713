# A shell start-up script that fails.
error "startup went wrong"
