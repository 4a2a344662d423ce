# layout-sim's own command line: --help, a module named by a bare file name in the folder it is
# started in, a module that does not load, and a --work-dir it did not make.
# -DSIM, -DMODULE, -DWORK (an empty scratch folder); -DEMULATOR and -DWINDOWS for the cross build.
get_filename_component(moduleFolder ${MODULE} DIRECTORY)
get_filename_component(moduleName ${MODULE} NAME)
set(drive "")
if(WINDOWS)
  set(drive "Z:")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/user)
file(WRITE ${WORK}/hello.scenario "note hello\nwork-folder\n")
file(WRITE ${WORK}/user/notes.txt "keep")

function(run expectedCode outPattern errPattern)
  execute_process(COMMAND ${EMULATOR} ${SIM} ${ARGN} WORKING_DIRECTORY ${moduleFolder}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT "${rc}" STREQUAL "${expectedCode}" OR NOT out MATCHES "${outPattern}"
     OR NOT err MATCHES "${errPattern}")
    message(FATAL_ERROR "layout-sim ${ARGN}: exit ${rc} (expected ${expectedCode})\n"
                        "stdout:\n${out}\nstderr:\n${err}")
  endif()
endfunction()

run(0 "usage: layout-sim --module.*\nPanels:\n  press " "^$" --help)
run(0 "load ${moduleName}\n.*startup ok\n# hello\n" "^$"
    --module ${moduleName} ${drive}${WORK}/hello.scenario)
run(1 "load failed: cannot load" "layout-sim: cannot load .*missing[.]p: ."
    --module missing.p ${drive}${WORK}/hello.scenario)
run(1 "^$" "layout-sim: the work folder .* not made by layout-sim"
    --module ${moduleName} --work-dir ${drive}${WORK}/user ${drive}${WORK}/hello.scenario)
if(NOT EXISTS ${WORK}/user/notes.txt)
  message(FATAL_ERROR "the refused work folder lost its file")
endif()
run(2 "^$" "usage: layout-sim" --module)
