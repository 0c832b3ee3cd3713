# The names libVelTclTk exports, as the tests expect them: the host's entry
# points, TclPro's loader and compiler, and Tk's event dispatcher. The
# Linux test (tclbridge) and the Windows one (windows) both check these.
set(veltcltk_entry_points
  cVel_Tcl_Eval cVel_Tcl_EvalFile cVel_Tk_Main cVel_Duriz_Entry cVelTclTk_Tk_Main)
set(veltcltk_tclpro_exports
  Tbcload_Init Tbcload_SafeInit TbcloadInit TbcloadGetPackageName TbcloadGetPatchLevels
  Tbcload_EvalObjCmd Tbcload_ProcObjCmd ProcBodyNewObj ProcBodyRegisterTypes ProcBodyCleanupProc
  Compiler_Init CompilerInit CompilerGetPackageName CompilerGetContext Compiler_CompileFile
  Compiler_CompileObj Compiler_CompileObjCmd Compiler_GetBytecodeExtensionObjCmd)
# Tk's own functions, reached through Tk's library...
set(veltcltk_tk_exports
  Tk_HandleEvent Tk_CreateEventHandler Tk_DeleteEventHandler Tk_CreateGenericHandler
  Tk_DeleteGenericHandler Tk_CreateClientMessageHandler Tk_DeleteClientMessageHandler
  TkEventDeadWindow TkCurrentTime Tk_RestrictEvents Tk_CollapseMotionEvents
  Tk_QueueWindowEvent TkQueueEventForAllChildren)
# ...and the one Tk keeps to itself, which the library defines.
set(veltcltk_own_tk_exports TkEventInit)
