# Loading a device: InitDevice of a blob whose tag tree has N tags, every one
# a channel, for the two ways channels travel (leaf ids of format 30000,
# trailer names of format 20000). N = 10,000 and 100,000: the larger must
# cost at most 11 times the smaller, and well under a second.
if(TARGET varnel_run_core AND TARGET varnel_panel)
  varnel_add_bench(bench_initdevice
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/initdevice.cpp
            ${CMAKE_SOURCE_DIR}/tests/run/support/BlobBuilder.cpp
            ${CMAKE_SOURCE_DIR}/run/DevExports.cpp
    LIBS varnel_run_core varnel_panel)
  target_include_directories(bench_initdevice PRIVATE ${CMAKE_SOURCE_DIR}/tests/run/support)
endif()
