puts "before exit"
exit 0
