# Device property block reader (and the writer on what it accepted).
if(TARGET devtag_run)
  varnel_add_fuzz(propertyblock SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/propertyblock.cpp
    LIBS devtag_run LABELS devtag)
endif()
