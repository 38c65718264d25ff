# Section container reader: DevDeserialize::fromBuffer and every readSection.
if(TARGET devtag_run)
  varnel_add_fuzz(devserialize SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/devserialize.cpp
    LIBS devtag_run LABELS devtag)
endif()
