# The Windows console program and the pure layers' tests, cross-built with
# mingw-w64 and run under Wine. One static exe: the C++ runtime, libgcc and
# winpthread linked in, so that it imports only the system's DLLs.
# GCC 12 for mingw at -O3 sees the screen's 16-byte loads in branches that
# only runs of 16 or more characters take, and string copies of impossible
# lengths: false warnings, which would fail a build with warnings as errors.
add_compile_options(-Wno-array-bounds -Wno-restrict)
foreach(lib legwise_screen legwise_console legwise_calculator legwise_vt legwise_plain legwise_hosts
            legwise_program)
  target_compile_options(${lib} PRIVATE -Wno-array-bounds -Wno-restrict)
endforeach()

add_library(legwise_windows STATIC src/windows/console_device.cpp src/windows/pipe_reader.cpp
                                   src/windows/plain_host.cpp)
target_link_libraries(legwise_windows PUBLIC legwise_hosts legwise_plain)

# The version resource: product, version, copyright and description, as
# the file's Properties show them.
enable_language(RC)
configure_file(packaging/windows/legwise2.exe.manifest ${CMAKE_BINARY_DIR}/legwise2.exe.manifest
               @ONLY)
configure_file(packaging/windows/legwise2.rc.in ${CMAKE_BINARY_DIR}/legwise2.rc @ONLY)
add_executable(legwise2 src/program/legwise2.cpp ${CMAKE_BINARY_DIR}/legwise2.rc)
target_link_libraries(legwise2 PRIVATE legwise_program legwise_calculator legwise_windows)
target_link_options(legwise2 PRIVATE -static -static-libgcc -static-libstdc++)
set_target_properties(legwise2 PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The pure layers' tests, with GoogleTest built from Debian's sources, and
# the program's key files against the Unix program's output, all under
# Wine in a prefix of the build tree's own.
include(CTest)
if(BUILD_TESTING)
  if(EXISTS /usr/src/googletest/CMakeLists.txt AND EXISTS /usr/lib/wine/wine64)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    add_library(legwise_test_support STATIC tests/support/headless.cpp)
    target_include_directories(legwise_test_support PUBLIC tests)
    target_link_libraries(legwise_test_support PUBLIC legwise_console)
    set(wine_env "WINEPREFIX=${CMAKE_BINARY_DIR}/wine;WINEDEBUG=-all")
    add_test(NAME windows.wine.start COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/wine.sh start
                                             ${CMAKE_BINARY_DIR}/wine)
    add_test(NAME windows.wine.stop COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/wine.sh stop
                                            ${CMAKE_BINARY_DIR}/wine)
    set_tests_properties(windows.wine.start PROPERTIES FIXTURES_SETUP wine TIMEOUT 120)
    set_tests_properties(windows.wine.stop PROPERTIES FIXTURES_CLEANUP wine)
    foreach(suite screen console calculator vt plain hosts)
      if(suite STREQUAL screen)
        set(sources tests/screen/screen_test.cpp)
      elseif(suite STREQUAL console)
        set(sources tests/console/number_format_test.cpp tests/console/items_test.cpp
                    tests/console/line_input_test.cpp tests/console/key_file_test.cpp
                    tests/console/quoting_test.cpp)
      elseif(suite STREQUAL calculator)
        file(GLOB sources tests/calculator/*/*_test.cpp)
      elseif(suite STREQUAL plain)
        set(sources tests/plain/transcript_test.cpp)
      elseif(suite STREQUAL hosts)
        set(sources tests/hosts/wiring_test.cpp tests/hosts/screen_host_test.cpp)
      else()
        # The renderer's tests need libvterm, which has no Windows build here.
        set(sources tests/vt/key_decoder_test.cpp)
      endif()
      add_executable(${suite}_tests ${sources})
      target_link_libraries(${suite}_tests PRIVATE legwise_calculator legwise_vt legwise_plain
                                                   legwise_hosts legwise_test_support gtest_main)
      target_link_options(${suite}_tests PRIVATE -static)
      add_test(NAME windows.${suite} COMMAND ${suite}_tests)
      set_tests_properties(windows.${suite} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300
                                                      ENVIRONMENT "${wine_env}")
    endforeach()
    add_test(NAME windows.e2e
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/windows.sh $<TARGET_FILE:legwise2>
                     ${CMAKE_SOURCE_DIR}/build/legwise2
                     ${CMAKE_BINARY_DIR}/legwise2-${PROJECT_VERSION}-win64.zip)
    set_tests_properties(windows.e2e PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300
                                                ENVIRONMENT "${wine_env}" SKIP_RETURN_CODE 77)
    # Wine's console in a tmux pane, typed key by key.
    find_program(TMUX tmux)
    if(TMUX)
      # The console's code pages, for the test of --plain's.
      add_executable(code_pages tests/e2e/code_pages.cpp)
      target_link_options(code_pages PRIVATE -static)
      # The console's window resized with no size event, for the test of resizing.
      add_executable(console_window tests/e2e/console_window.cpp)
      target_link_options(console_window PRIVATE -static)
      foreach(scenario road editing resize keyfile told results nocolor redirected codepages pipebreak)
        add_test(NAME windows.console.${scenario}
                 COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/windows_console.sh
                         $<TARGET_FILE:legwise2> ${scenario} $<TARGET_FILE:code_pages>
                         $<TARGET_FILE:console_window>)
        set_tests_properties(windows.console.${scenario} PROPERTIES FIXTURES_REQUIRED wine
                             TIMEOUT 120 ENVIRONMENT "${wine_env}")
      endforeach()
    endif()
  else()
    message(STATUS "Windows tests off: GoogleTest's sources or Wine missing (make test installs them)")
  endif()
endif()

# The zip for Windows users: a folder legwise2-VERSION of the exe stripped
# of its symbols, a README of its own and the licence as LICENSE.txt, both
# with Windows' line ends (Notepad opens them with a double-click). Built
# with the tests, which look into it.
set(LEGWISE_ZIP ${CMAKE_BINARY_DIR}/legwise2-${PROJECT_VERSION}-win64.zip)
set(zip_folder legwise2-${PROJECT_VERSION})
set(zip_dir ${CMAKE_BINARY_DIR}/zip/${zip_folder})
configure_file(packaging/windows/README.txt ${zip_dir}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(LICENSE ${zip_dir}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
add_custom_command(OUTPUT ${LEGWISE_ZIP}
                   COMMAND ${CMAKE_STRIP} -o ${zip_dir}/legwise2.exe $<TARGET_FILE:legwise2>
                   COMMAND ${CMAKE_COMMAND} -E rm -f ${LEGWISE_ZIP}
                   COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/zip ${CMAKE_COMMAND} -E tar cf
                           ${LEGWISE_ZIP} --format=zip ${zip_folder}/legwise2.exe
                           ${zip_folder}/README.txt ${zip_folder}/LICENSE.txt
                   DEPENDS legwise2 ${zip_dir}/README.txt ${zip_dir}/LICENSE.txt)
add_custom_target(zip ALL DEPENDS ${LEGWISE_ZIP})
