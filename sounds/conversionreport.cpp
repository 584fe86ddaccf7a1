#include "sounds/conversionreport.h"

#include "app/dialogservice.h"
#include "sounds/audioconverter.h"

#include <QDebug>

namespace ConversionReport {

bool show(QWidget* parent, Conversion::Caller caller, const Conversion::Judgement& judgement, const QString& inFile,
          const QString& errorOutput)
{
    if (judgement.ok())
        return true;
    const Conversion::Report r = Conversion::report(caller, judgement, inFile, errorOutput);
    if (r.box)
        DialogService::information(parent, r.title, r.text);
    else if (r.debug)
        qDebug().noquote() << r.text;
    return false;
}

quint32 convertToStored(QWidget* parent, Conversion::Caller caller, audioconverter& conv, const QString& inFile,
                        const QString& outFile)
{
    QString mesg;
    conv.audioConverterRun(inFile, outFile, mesg);
    const Conversion::Judgement j = conv.judgeLastRun(mesg, outFile);
    return show(parent, caller, j, inFile, mesg) ? j.size : 0;
}

} // namespace ConversionReport
