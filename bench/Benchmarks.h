/*
 * Declares one registration function per benchmark group, which the benchmark main calls before
 * the run. Groups that need files on disk or a virtual phone are given the workspace.
 */
#pragma once

class BenchWorkspace;

// Each registers its benchmarks under the names FigureLines reads.
void RegisterRecognitionBenchmarks();
void RegisterTransferBenchmarks();
void RegisterRefreshBenchmarks();
void RegisterGridBenchmarks();
void RegisterWindowBenchmarks(const BenchWorkspace& workspace);
void RegisterUploadRefusalBenchmarks(const BenchWorkspace& workspace);
void RegisterVerifiedUploadBenchmarks(const BenchWorkspace& workspace);
void RegisterBackupBenchmarks(const BenchWorkspace& workspace);
void RegisterLibraryMergeBenchmarks();
void RegisterTraceBenchmarks(const BenchWorkspace& workspace);
