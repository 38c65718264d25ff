# The plug-in's host archive readers (tables of rows).
if(TARGET varnel_core)
  varnel_add_fuzz(hostarchive SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/hostarchive.cpp
    LIBS varnel_core LABELS plugin)
endif()
