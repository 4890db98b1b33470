# Runs one benchmark that saves settings with HOME pointed at an empty folder
# (and no XDG_CONFIG_HOME of the caller's): nothing may appear in it.
file(REMOVE_RECURSE "${HOME_DIR}")
file(MAKE_DIRECTORY "${HOME_DIR}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_CONFIG_HOME --unset=XDG_DATA_HOME --unset=XDG_CACHE_HOME
          HOME=${HOME_DIR} QT_QPA_PLATFORM=offscreen
          ${BENCH} --benchmark_filter=${FILTER} --benchmark_min_time=0.001
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "StandardWaveOk")
  message(FATAL_ERROR "the benchmark did not run (${rc}):\n${out}\n${err}")
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES true "${HOME_DIR}/*")
if(left)
  message(FATAL_ERROR "the benchmark wrote into the user's folders: ${left}")
endif()
