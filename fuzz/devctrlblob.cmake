# The device control's loaders: configuration blobs (LoadDevData) and
# design-time containers (SerializeConfig).
if(TARGET varnel_core)
  varnel_add_fuzz(devctrlblob SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/devctrlblob.cpp
    LIBS varnel_core devenv_host LABELS plugin)
endif()
