// Placeholder until the decoding package is built.
#include "quelt.h"

DecodeStatus 开始解码二维码(const GbkText&, std::vector<GbkText>&, std::vector<int32_t>&,
                            std::vector<int32_t>&, int32_t&, std::vector<int32_t>&,
                            std::vector<int32_t>&, std::vector<int32_t>&, std::vector<int32_t>&,
                            std::vector<int32_t>&, std::vector<int32_t>&, std::vector<int32_t>&,
                            std::vector<int32_t>&)
{
    return 7;
}
