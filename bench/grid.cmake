# Grid model: inserting rows, setting cells and deleting everything, each at
# two sizes ten times apart.
if(TARGET varnel_grid)
  varnel_add_bench(bench_grid
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/grid.cpp
    LIBS varnel_grid)
endif()
