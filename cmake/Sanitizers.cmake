if(QVX_SANITIZE STREQUAL "address-undefined")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(QVX_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(QVX_SANITIZE STREQUAL "fuzzer")
  # Coverage for libFuzzer in every library; only the fuzz targets link the
  # fuzzer's own main (-fsanitize=fuzzer in fuzz/CMakeLists.txt).
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(NOT QVX_SANITIZE STREQUAL "")
  message(FATAL_ERROR "Unknown QVX_SANITIZE value: ${QVX_SANITIZE}")
endif()

