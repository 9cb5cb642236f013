# The fuzz targets and their sources, shared by the libFuzzer build
# (fuzz/CMakeLists.txt) and the corpus replay of the ordinary build
# (fuzz/Replay.cmake). Each target's seed inputs lie in corpus/<target>/.
set(ADEDUZE_FUZZERS
  slot_recognition
  convert_ufif20
  build_lzo_container
  image_header
  prg3_library_text
  library_list_merge
  integer_text
  settings_file
  pref_record
  phone_config
  backup_manifest
  recovery_record
  bridge_request
  bridge_answer)

set(fuzzer_source_slot_recognition SlotRecognitionFuzzer.cpp)
set(fuzzer_source_convert_ufif20 ConvertUfif20Fuzzer.cpp)
set(fuzzer_source_build_lzo_container BuildLzoContainerFuzzer.cpp)
set(fuzzer_source_image_header ImageHeaderFuzzer.cpp)
set(fuzzer_source_prg3_library_text Prg3LibraryTextFuzzer.cpp)
set(fuzzer_source_library_list_merge LibraryListMergeFuzzer.cpp)
set(fuzzer_source_integer_text IntegerTextFuzzer.cpp)
set(fuzzer_source_settings_file SettingsFileFuzzer.cpp)
set(fuzzer_source_pref_record PrefRecordFuzzer.cpp)
set(fuzzer_source_backup_manifest BackupManifestFuzzer.cpp)
set(fuzzer_source_recovery_record RecoveryRecordFuzzer.cpp)
# The virtual phone is a library of its own; its parser is compiled in here.
set(fuzzer_source_phone_config PhoneConfigFuzzer.cpp ../gbp/PhoneConfig.cpp)
set(fuzzer_source_bridge_request BridgeRequestFuzzer.cpp)
set(fuzzer_source_bridge_answer BridgeAnswerFuzzer.cpp)
