# Device command texts: DevIOCtrl after a good InitDevice, against the
# simulated PLC. The blob is made with the tests' blob builder (its source is
# compiled in, since fuzz builds have no test helpers).
if(TARGET varnel_run_core AND TARGET varnel_panel AND TARGET aglink_sim)
  varnel_add_fuzz(devioctrl
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/devioctrl.cpp ${PROJECT_SOURCE_DIR}/tests/run/support/BlobBuilder.cpp
    LIBS varnel_run_core varnel_panel aglink_sim
    LABELS run)
  target_include_directories(devioctrl PRIVATE ${PROJECT_SOURCE_DIR}/tests/run/support)
  target_compile_definitions(devioctrl PRIVATE VARNEL_AGLSIM_PATH="$<TARGET_FILE:aglink_sim>")
  if(VARNEL_LIBFUZZER)
    foreach(lib varnel_run_core varnel_run_aglink varnel_panel devtag_run)
      if(TARGET ${lib})
        target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
      endif()
    endforeach()
  endif()
endif()
