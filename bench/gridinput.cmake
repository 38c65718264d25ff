# Grid input: select all and copy the selection's text, at two sizes ten
# times apart (linear).
if(TARGET varnel_grid)
  varnel_add_bench(bench_gridinput
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/gridinput.cpp
    LIBS varnel_grid)
  target_include_directories(bench_gridinput PRIVATE ${PROJECT_SOURCE_DIR}/tests/grid/support)
endif()
