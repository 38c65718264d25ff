# Grid layout: sorting, the geometry of a paint at the top and the bottom,
# line scrolling through hidden rows, loading a text file and expanding rows,
# each at two sizes ten times apart.
if(TARGET varnel_grid)
  varnel_add_bench(bench_gridlayout
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/gridlayout.cpp
    LIBS varnel_grid)
  target_include_directories(bench_gridlayout PRIVATE ${PROJECT_SOURCE_DIR}/tests/grid/support)
endif()
