# The plug-in's text conversions (ANSI code pages, UTF-8, GB18030).
if(TARGET varnel_core)
  varnel_add_fuzz(textconvert SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/textconvert.cpp
    LIBS varnel_core LABELS plugin)
endif()
