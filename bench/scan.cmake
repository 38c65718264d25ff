# The scan: a steady-state group of 100 channels of mixed types against a
# baseline that makes only the simulator's mixed read and getters for the
# same tags, and whole sweeps over 1,000 and 10,000 channels (cost must grow
# linearly). In-process: the driver's code, the panel stand-in and the
# simulated AGLink library.
if(TARGET varnel_run_core AND TARGET aglink_sim)
  varnel_add_bench(bench_scan
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/scan.cpp
            ${CMAKE_SOURCE_DIR}/tests/run/support/BlobBuilder.cpp
            ${CMAKE_SOURCE_DIR}/tests/run/support/SimPlc.cpp
    LIBS varnel_run_aglink varnel_run_core varnel_panel aglink_api)
  target_include_directories(bench_scan PRIVATE ${CMAKE_SOURCE_DIR}/tests/run/support)
  add_dependencies(bench_scan aglink_sim)
  target_compile_definitions(bench_scan PRIVATE AGLSIM_PATH="$<TARGET_FILE:aglink_sim>")
endif()
