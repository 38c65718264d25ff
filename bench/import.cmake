# Symbol import: parse a symbol tree (scripted AGLink) and build the tag
# store from the parser's output, at 10k, 100k and 1M leaves for four shapes.
if(TARGET varnel_core)
  varnel_add_bench(bench_import
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/import.cpp ${CMAKE_SOURCE_DIR}/tests/import/support/ScriptedAGLink.cpp
    LIBS varnel_core)
  target_include_directories(bench_import PRIVATE ${CMAKE_SOURCE_DIR}/tests/import/support)
endif()
