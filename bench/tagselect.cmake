# Tag selection dialog's logic over the window-free tree grid: opening with
# pre-selected channels, OK on a checked root, find next with a wildcard, and
# expanding a large array, each at two sizes ten times apart, over the tests'
# tree and over the plug-in's wide tree.
if(TARGET varnel_tagselect AND NOT WIN32)
  varnel_add_bench(bench_tagselect
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tagselect.cpp ${PROJECT_SOURCE_DIR}/tests/grid/support/TreeTestGrid.cpp
      ${PROJECT_SOURCE_DIR}/tests/import/tagselect/FakeTagTree.cpp
      ${PROJECT_SOURCE_DIR}/tests/devtag/support/TypeListGen.cpp
    LIBS varnel_tagselect)
  target_include_directories(bench_tagselect PRIVATE ${PROJECT_SOURCE_DIR}/tests/grid/support
    ${PROJECT_SOURCE_DIR}/tests/import/tagselect ${PROJECT_SOURCE_DIR}/tests/devtag)
endif()
