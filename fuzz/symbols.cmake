# Symbol parser over a scripted AGLink: parse, select and the tag store.
if(TARGET varnel_core)
  varnel_add_fuzz(symbols
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/symbols.cpp ${CMAKE_SOURCE_DIR}/tests/import/support/ScriptedAGLink.cpp
    LIBS varnel_core
    LABELS import)
  target_include_directories(symbols PRIVATE ${CMAKE_SOURCE_DIR}/tests/import/support)
  target_compile_options(symbols PRIVATE -UNDEBUG)
endif()
