# Type list: loading (the panel's InitDevice path), building from imported
# definitions, converting variables, and leaf id / path look-ups.
varnel_add_bench(bench_typelist
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/typelist.cpp
          ${CMAKE_SOURCE_DIR}/tests/devtag/support/TypeListGen.cpp
  LIBS devtag_run)
target_include_directories(bench_typelist PRIVATE ${CMAKE_SOURCE_DIR}/tests/devtag)
