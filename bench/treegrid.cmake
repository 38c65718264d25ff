# Tree grid: building flat and lazily expanded trees, expanding and collapsing
# a large subtree, toggling a parent's check and "select all", each at two
# sizes ten times apart.
if(TARGET varnel_grid)
  varnel_add_bench(bench_treegrid
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/treegrid.cpp ${PROJECT_SOURCE_DIR}/tests/grid/support/TreeTestGrid.cpp
    LIBS varnel_grid)
  target_include_directories(bench_treegrid PRIVATE ${PROJECT_SOURCE_DIR}/tests/grid/support)
endif()
