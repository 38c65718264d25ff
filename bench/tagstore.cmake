# Tag address store: loading a run form (the panel's InitDevice path), the
# import into a store, building the tag tree, and path <-> leaf id look-ups
# through IntfTag and through the tree.
varnel_add_bench(bench_tagstore
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tagstore.cpp
          ${CMAKE_CURRENT_LIST_DIR}/../tests/devtag/support/TypeListGen.cpp
  LIBS devtag_run)
target_include_directories(bench_tagstore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tests/devtag)
