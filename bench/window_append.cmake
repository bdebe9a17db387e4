# bench/window_append: the window's cost per appended line and its memory at
# 1,000,000 lines. Not built by default: cmake --build BUILD --target window_append
if(TARGET kestrow_engine_lha)
    add_executable(window_append EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/window_append.cpp)
    target_link_libraries(window_append PRIVATE kestrow_ui kestrow_engine_lha)
endif()
