# The run-time driver's reading of the configuration blob: InitDevice of a
# device made by CreateDeviceCtrl, on any bytes. The driver's code and the
# host stand-in are linked in.
if(TARGET varnel_run_core AND TARGET varnel_panel)
  varnel_add_fuzz(initdevice
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/initdevice.cpp ${PROJECT_SOURCE_DIR}/run/DevExports.cpp
    LIBS varnel_run_core varnel_panel
    LABELS run)
endif()
