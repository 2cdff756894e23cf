#pragma once

#include <QPaintDevice>
#include <QString>

#include <memory>

class SvgPathEngine;

// A paint device that writes what is painted on it as SVG paths. Text becomes outlines,
// so the file looks the same whatever fonts the machine that shows it has.
class SvgPathWriter : public QPaintDevice {
public:
    explicit SvgPathWriter(int side);
    ~SvgPathWriter() override;

    QPaintEngine *paintEngine() const override;

    // The whole document, once the painter on this device has ended.
    QString svg() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int m_side;
    std::unique_ptr<SvgPathEngine> m_engine;
};
