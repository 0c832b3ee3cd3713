# Included by ctest in the Windows build after the CAD connection's tests are
# discovered. These tests run the test translator through the POSIX batch
# runner's conventions (programs named without ".exe", ':' in search paths,
# variables set to the empty text, which Windows cannot hold), so they are
# disabled there; import_e2e_windows_test.cpp runs the same launchers through
# the Windows command interpreter.
set(posix_only_tests
  Dispatcher.TraceLinesUnderDebug
  Dispatcher.GeomImportSkipsTheClearCheckAndTheReadBackButPlots
  TranslatorLaunchers.CatiaV4WithBothOptionsThroughTheInstallation
  TranslatorLaunchers.ParasolidWordsHoldTheirPlaces
  ProEngineer.StartLineWithAndWithoutDirectory
  Ideas.ScriptAndModelPaths
  Ideas.RunResult256StopsTheImport
  Nx.VersionsAcceptedAndRefused
  Nx.EnvironmentRefusals
  Nx.DirectoryLayersAndTheBatchFileKeptUnderDebug
  Nx.NothingSelectedEndsTheImportWithTheWarning)
set_tests_properties(${posix_only_tests} PROPERTIES DISABLED TRUE)
