// The peak memory of a page holding 100,000 observer lines, against the bytes of the lines.
#pragma once

void ReportPageMemory();
