# The device control at 10,000 and 100,000 channels: save, load, listing
# every channel, deleting 10,000 indices, the configuration check.
if(TARGET varnel_core)
  varnel_add_bench(bench_devctrl
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/devctrl.cpp
            ${CMAKE_CURRENT_LIST_DIR}/../tests/devtag/support/TypeListGen.cpp
    LIBS varnel_core devenv_host)
  target_include_directories(bench_devctrl PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tests/devtag)
endif()
