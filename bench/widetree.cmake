# The plug-in's wide tag model: building the wide type list and tree of a
# store, and path <-> leaf id through IntfTagWide and the wide tree.
if(TARGET varnel_core)
  varnel_add_bench(bench_widetree
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/widetree.cpp
            ${CMAKE_CURRENT_LIST_DIR}/../tests/devtag/support/TypeListGen.cpp
    LIBS varnel_core)
  target_include_directories(bench_widetree PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tests/devtag)
endif()
