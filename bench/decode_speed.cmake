# bench/decode_speed: decoded throughput of the method decoders on archives
# named on the command line (Google Benchmark). Not built by default:
#   cmake --build BUILD --target decode_speed && BUILD/bin/decode_speed FILE.lzh...
find_package(benchmark QUIET)
if(benchmark_FOUND)
    add_executable(decode_speed EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/decode_speed.cpp)
    target_link_libraries(decode_speed PRIVATE kestrow_lha benchmark::benchmark)
endif()
