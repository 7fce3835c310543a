# Adds every listed folder that holds a CMakeLists.txt.
function(kr_add_optional_subdirs)
    foreach(dir ${ARGN})
        if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()

# Adds every direct sub-folder that holds a CMakeLists.txt.
function(kr_add_all_subdirs)
    file(GLOB children RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
    list(SORT children)
    foreach(child ${children})
        if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# kr_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [DB] [TIMEOUT s])
# A Qt Test executable registered with ctest. DB marks tests that need the
# test database (scripts/test.sh starts it and exports KR_TEST_DB_*).
function(kr_add_test name)
    cmake_parse_arguments(T "DB" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test KR_Library ${T_LIBS})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/common")
    kr_warnings(${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/bin")
    add_test(NAME ${name} COMMAND ${name})
    set(labels ${T_LABELS})
    if(T_DB)
        list(APPEND labels db)
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        LABELS "${labels}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KR_SOURCE_DIR=${PROJECT_SOURCE_DIR};KR_BIN_DIR=${KR_OUTPUT_DIR}")
endfunction()
